# Controls that several features share: buttons, chips, sheets, alerts, the composer field, the keyboard's
# safe zone and input composition.
marovelle_ui_folder()
