# The internal chat's reminders: the sheet, its rows, the editor and the card of a fired reminder.
marovelle_ui_folder()
