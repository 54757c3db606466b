// Taglines of the start-up screen.
#pragma once

#define EPIGRAM_COUNT 168

extern const char *const epigrams[EPIGRAM_COUNT];
