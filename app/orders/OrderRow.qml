import QtQuick
import Marovelle

// One order of the list: number and status, customer and total, the date line (only with a creation time)
// and the chosen extra lines, all drawn by one item as plain text. `extras` is [{title, value}], `statuses`
// the catalog's list.
OrderRowDrawing {
}
