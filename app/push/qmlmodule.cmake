# The push primer sheet.
marovelle_ui_folder()
