/* Read by every FreeType source of the browser's build (-include): FreeType's list of modules
   is ours (tessarine_ftmodule.h beside this file). */
#define FT_CONFIG_MODULES_H <tessarine_ftmodule.h>
