# The application object, the shop language and the root view that picks sign-in or the main view.
marovelle_ui_folder()
