// The steps of the start-up sequence that bring up the window, the text
// screen and the start-up screen.
#pragma once

// The display device in the configured mode and true colour.
void startup_display();
// The text screen with the configured keyboard layout, then the message
// language's fonts; the text screen becomes output device 0.
void startup_text_screen();
// Logo, tagline, product name, platform and version, memory and directory.
void startup_screen();
// Lets the background windows at the prompt move the text screen with them.
void install_text_screen_hooks();
