# The delete-account sheet.
marovelle_ui_folder()
