#!/usr/bin/env python3
"""scripts/check-layers on small trees with one forbidden include planted each, and on the real tree.

Usage: checklayerstest.py CHECK_LAYERS REPO_ROOT
"""

import os
import subprocess
import sys
import tempfile

CHECK, REPO = sys.argv[1], sys.argv[2]

# A tree that keeps every rule: a feature over the transport over foundation, config beside it, and a screen.
CLEAN = {
    'core/foundation/error.h': '#include <QString>\n',
    'core/foundation/json.h': '#include "error.h"\n',
    'core/config/appinfo.h.in': '#include "foundation/error.h"\n',
    'core/api/apiclient.h': '#include "foundation/json.h"\n#include "config/appinfo.h"\n',
    'core/account/profile.h': '#include "foundation/json.h"\n',
    'core/account/accountendpoints.h': 'namespace marovelle {\nnamespace accountapi {\n}\n}\n',
    'core/account/accountendpoints.cpp': '#include "api/apiclient.h"\n#include "profile.h"\n',
    # The service adapter is where endpoints are called; screen logic goes through the service.
    'core/account/apiaccountservice.cpp': '#include "accountendpoints.h"\nauto p = accountapi::profile(api);\n',
    'core/account/accountviewmodel.h': '#include "profile.h"\n',
    'core/account/accountviewmodel.cpp': '#include "accountviewmodel.h"\nauto p = service->profile();\n',
    'core/account/accountcontroller.h': '#include "accountviewmodel.h"\n',
    'core/account/accountcontrolleredits.cpp': '#include "accountcontroller.h"\n',
    # The session puts the features together: it may hold one's view model.
    'core/session/session.h': '#include "account/profile.h"\n#include "account/accountviewmodel.h"\n#include <memory>\n',
    'core/shell/mainview.cpp': '#include "session/session.h"\n',
    'core/customers/customersscreen.cpp': '#include "account/profile.h"\n',
    'core/chat/chatuploader.h': '#include "foundation/json.h"\n',
    'core/internalchat/internalchatservice.h': '#include "chat/chatuploader.h"\n',
    'core/conversations/chatservice.h': '#include "chat/chatuploader.h"\n',
    'core/conversations/inboxviewmodel.h': '#include "chatservice.h"\n',
    'app/account/accounttypes.h': '#include "account/accountviewmodel.h"\n',
    # An app/ folder whose name is not its feature's.
    'app/inbox/inboxtypes.h': '#include "conversations/inboxviewmodel.h"\n',
    'app/session/sessiontypes.h': '#include "session/session.h"\n',
    'app/root/marovelleapp.cpp': '#include "session/sessiontypes.h"\n#include "account/profile.h"\n',
}

# (what is planted, file, line added, text the failure must name)
PLANTED = [
    ('core includes app', 'core/session/session.h', '#include "session/sessiontypes.h"\n', 'core/ includes app/'),
    ('core includes an app-only folder', 'core/account/profile.h', '#include "root/marovelleapp.h"\n',
     'core/ includes app/'),
    ('foundation includes a feature', 'core/foundation/json.h', '#include "account/profile.h"\n',
     'foundation/ includes another folder'),
    ('foundation includes config', 'core/foundation/error.h', '#include "config/appinfo.h"\n',
     'foundation/ includes another folder'),
    ('api includes a feature', 'core/api/apiclient.h', '#include "account/profile.h"\n',
     'api/ includes a feature folder'),
    ('loop of two features', 'core/account/profile.h', '#include "session/session.h"\n',
     'include loop between core/account, core/session'),
    ('a feature includes the session', 'core/customers/customersscreen.cpp', '#include "session/session.h"\n',
     'a core/ feature includes the session'),
    ('loop of three folders', 'core/config/appinfo.h.in', '#include "session/session.h"\n', 'include loop'),
    ('the chat kit includes a chat', 'core/chat/chatuploader.h', '#include "internalchat/internalchatservice.h"\n',
     'chat/ includes one of the chats'),
    ('one chat includes the other', 'core/conversations/chatservice.h',
     '#include "internalchat/internalchatservice.h"\n', 'one chat includes the other'),
    ('screen logic in a folder of its own', 'core/internalchatscreens/internalchatcontroller.h',
     '#include "internalchat/internalchatservice.h"\n', 'screen logic lives beside its feature'),
    ('a view model calls an endpoint', 'core/account/accountviewmodel.cpp', 'auto q = accountapi::profile(api);\n',
     'screen logic reaches an endpoint (go through the feature\'s service): core/account/accountviewmodel.cpp'),
    ('a controller includes an endpoints header', 'core/account/accountcontroller.h', '#include "accountendpoints.h"\n',
     'screen logic reaches an endpoint (go through the feature\'s service): core/account/accountcontroller.h'),
    ('a controller of another feature calls an endpoint', 'core/customers/customerscontroller.cpp',
     '#include "account/accountendpoints.h"\n', 'screen logic reaches an endpoint'),
    ('a part of a controller calls an endpoint', 'core/account/accountcontrolleredits.cpp',
     'auto q = accountapi::profile(api);\n',
     'screen logic reaches an endpoint (go through the feature\'s service): core/account/accountcontrolleredits.cpp'),
    ('a screen state calls an endpoint', 'core/account/deletionstate.cpp', 'auto q = accountapi::deleteAccount(api);\n',
     'screen logic reaches an endpoint'),
    ('a feature includes another feature\'s view model', 'core/customers/customersscreen.cpp',
     '#include "account/accountviewmodel.h"\n', 'a feature includes another feature\'s view model'),
    ('a feature\'s screens include another feature\'s view model', 'app/inbox/inboxtypes.h',
     '#include "account/accountviewmodel.h"\n', 'app/inbox/inboxtypes.h: "account/accountviewmodel.h"'),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as handle:
            handle.write(text)
    # The screen file the app-only plant names must exist under app/ alone.
    with open(os.path.join(root, 'app/root/marovelleapp.h'), 'w', encoding='utf-8') as handle:
        handle.write('#pragma once\n')


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


failures = []

with tempfile.TemporaryDirectory() as root:
    write_tree(root, CLEAN)
    result = run(root)
    if result.returncode != 0:
        failures.append(f'clean tree refused:\n{result.stdout}{result.stderr}')
    elif 'core/account -> core/api, core/foundation' not in result.stdout:
        failures.append(f'clean tree: the graph lacks the account folder\'s line:\n{result.stdout}')

for name, path, line, expected in PLANTED:
    with tempfile.TemporaryDirectory() as root:
        files = dict(CLEAN)
        files[path] = files.get(path, '') + line
        write_tree(root, files)
        result = run(root)
        if result.returncode != 1:
            failures.append(f'{name}: exit {result.returncode}, expected 1\n{result.stdout}{result.stderr}')
        elif expected not in result.stderr:
            failures.append(f'{name}: "{expected}" not reported:\n{result.stderr}')

result = run(REPO)
if result.returncode != 0:
    failures.append(f'the real tree breaks the layering:\n{result.stdout}{result.stderr}')

for failure in failures:
    print('FAIL ' + failure)
print(f'{len(PLANTED) + 2 - len(failures)} of {len(PLANTED) + 2} cases pass')
sys.exit(1 if failures else 0)
