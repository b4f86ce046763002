# The bank-transfer QR sheet and its form sections.
marovelle_ui_folder()
