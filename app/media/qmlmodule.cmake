# Images: the cached picture item and the full-size viewer.
marovelle_ui_folder()
