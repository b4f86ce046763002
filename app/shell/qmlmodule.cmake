# The signed-in window: sidebar or compact shell, workspace menu, tab screens and placeholders.
marovelle_ui_folder()
