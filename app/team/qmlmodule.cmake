# Team: members, invitations, groups and their permissions.
marovelle_ui_folder()
