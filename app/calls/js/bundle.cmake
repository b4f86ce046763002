# Writes the call page's copy of JsSIP: the MIT licences of JsSIP and of the packages bundled with it, then
# the bundle esbuild made. cmake -DJS=<js folder> -DBODY=<esbuild output> -DOUT=<jssip.min.js> -P bundle.cmake
set(header "/*! The SIP library of the call page: JsSIP and what it bundles, each under the MIT licence.\n")
foreach(entry "jssip/LICENSE.md" "debug/LICENSE" "ms/license.md" "events/LICENSE" "sdp-transform/LICENSE")
    file(READ "${JS}/node_modules/${entry}" text)
    string(REPLACE "*/" "* /" text "${text}")
    string(REGEX REPLACE "/.*$" "" package "${entry}")
    string(APPEND header "\n--- ${package} ---\n${text}\n")
endforeach()
string(APPEND header "*/\n")
file(READ "${BODY}" body)
file(WRITE "${OUT}" "${header}${body}")
