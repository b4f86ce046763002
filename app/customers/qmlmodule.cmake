# Customers: the list, the detail with its fields, labels and calls, and the new-customer sheet.
marovelle_ui_folder()
