/*
 * Keeps one set of services for the whole process: install() overwrites it, and installed() hands
 * out a copy that later installs leave alone.
 */
#include "mainviewservices.h"

namespace marovelle {

namespace {
MainViewServices& installedServices()
{
    static MainViewServices services;
    return services;
}
} // namespace

void MainViewServices::install(const MainViewServices& services)
{
    installedServices() = services;
}

MainViewServices MainViewServices::installed()
{
    return installedServices();
}

} // namespace marovelle
