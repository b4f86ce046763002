# The customer chat: its list, bubbles, composer, message menu, tool sheets and the AI reply assistant.
# The chat's one table of tool sheets (their addresses).
set_source_files_properties(chat/ChatToolSheets.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
marovelle_ui_folder()
