# Receipt printers: the settings screen, the edit sheet and the remote print popup.
marovelle_ui_folder()
