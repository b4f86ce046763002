# Orders: the list, the detail, the new-order form with its pickers, and the ship sheet.
marovelle_ui_folder()
