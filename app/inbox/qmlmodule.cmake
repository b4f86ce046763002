# The inbox: conversation list, rows and workspace chip.
marovelle_ui_folder()
