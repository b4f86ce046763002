# The chat kit both chats' screens stand on: the message list, the bubble frame and its parts, the menu and
# the composer, with the rules they read (ChatKit).
marovelle_ui_folder()
