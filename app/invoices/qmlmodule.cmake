# The MISA e-invoice sheet and its form sections.
marovelle_ui_folder()
