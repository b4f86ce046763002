# The sign-in screen.
marovelle_ui_folder()
