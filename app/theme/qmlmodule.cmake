# Theme types and the channel badge.
marovelle_ui_folder()
