pragma Singleton

import QtQuick

// A customer's name saved outside the customers screen: a chat's rename of its contact renames the linked
// customer at the service too. The customers list shows it at once, as it shows a name saved in its own
// detail; it has no refresh loop and would keep the name it loaded until the member refreshes it.
QtObject {
    signal renamed(string customerId, string name)
}
