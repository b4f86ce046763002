# The chat kit: the parts both chats build their screens of (the list split and its rows, the message list,
# the bubble frame, the composer frame, the reply bar and the reaction chips), with the rules they read
# (ChatKit); each chat passes in what differs.
marovelle_ui_folder()
