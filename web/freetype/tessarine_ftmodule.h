/* The FreeType modules the browser's build keeps: the game draws only its own TrueType fonts,
   so the TrueType driver, the sfnt tables, the glyph names, the auto-hinter and the smooth
   renderer; the other font formats' drivers are never asked for and stay out of the download. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
