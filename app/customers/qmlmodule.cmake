# Customers: the list, the detail with its fields, labels and calls, and the new-customer sheet.
# What another screen tells the customers screens about a customer (a name saved from a chat).
set_source_files_properties(customers/CustomerNames.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
marovelle_ui_folder()
