#pragma once

#include "paperwidth.h"
#include "printmode.h"

#include "foundation/json.h"

namespace marovelle {

// One LAN receipt printer. Stored with field-name keys, every key required: an entry missing one, or with a
// paper or mode the program does not know, fails as a whole.
struct PrinterConfig {
    QString id;
    QString name;
    QString host; // an address or a host name
    int port = 9100;
    PaperWidth paper = PaperWidth::mm80;
    PrintMode mode = PrintMode::Image;
    bool cut = true;

    bool operator==(const PrinterConfig&) const = default;

    // A name that is not blank, a valid host, a port in 1…65535: what the edit sheet needs before saving.
    bool isValid() const;
    // Trimmed of spaces and tabs: not empty, no space, no "/", at most 253 characters; one of only digits and
    // dots is an IPv4 address of four numbers 0…255 (no name is all digits: "999.1.1" is a mistyped address).
    static bool validHost(const QString& host);

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &PrinterConfig::id),       json::field("name", &PrinterConfig::name),
                          json::field("host", &PrinterConfig::host),   json::field("port", &PrinterConfig::port),
                          json::field("paper", &PrinterConfig::paper), json::field("mode", &PrinterConfig::mode),
                          json::field("cut", &PrinterConfig::cut)};
    }
};

} // namespace marovelle
