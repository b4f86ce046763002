import QtQuick
import Marovelle

// The orders screen's sheet for a new order outside any chat: the customer is picked or entered in the
// form, and every order it creates is announced (`created`) while the sheet stays open on the result.
OrderSheet {
    objectName: "newOrderSheet"
}
