#include "user_files.h"

user_file_t user_files[MAX_USER_FILES];
int redirect_input_file = -1;
int redirect_output_file = -1;
