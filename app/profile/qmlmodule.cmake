# The profile screen.
marovelle_ui_folder()
