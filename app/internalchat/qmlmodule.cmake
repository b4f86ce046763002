# The internal chat: the "Nội bộ" list, its rows, the chat screen, its message list, bubbles, composer,
# mention popup, people picker and members sheet.
marovelle_ui_folder()
