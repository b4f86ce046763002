# Unity builds: a target's .cpp files are compiled in batches, each batch one translation unit that includes its
# files one after another. Under the sanitizers at -O0 most of a file's compile time goes into emitting the inline
# and template code it uses (QList internals, record copies and codecs, coroutine frames, GoogleTest), and a batch
# emits that once instead of once per file: seven files of core/internalchat/ took 48 s of CPU as one batch against
# 115 s one by one.
#
# CMake's own UNITY_BUILD writes absolute paths into its batch files, so a fresh clone in another folder would
# miss the compiler cache on every batch; these batch files name their members relative to themselves instead.
#
# A batch holds files of one folder only (adding a file moves the batch boundaries of its folder, nothing else).
# Its files share one translation unit, so two of them must not define the same name at file scope, even inside
# an unnamed namespace; a file that cannot share one is listed in MAROVELLE_UNITY_EXCLUDE below, with the reason,
# and is compiled alone. scripts/test (the CI's build) turns the option on; with it off, as in a plain build,
# every file is compiled alone.

option(MAROVELLE_UNITY "Compile each target's sources in batches (unity build)" OFF)
set(MAROVELLE_UNITY_BATCH 8 CACHE STRING "Source files per unity batch")

# Files compiled alone, relative to the project folder.
set(MAROVELLE_UNITY_EXCLUDE
    # Its file-scope alias `api` clashes with the namespace marovelle::api of the other endpoint files.
    core/internalchat/apiinternalchatservice.cpp
    # Helpers of the same name and signature as those of another file of their batch.
    core/customers/optiondatetime.cpp # padded()
    core/shell/mainviewloops.cpp # chatUse, ordersView
    tests/fakes/fakegateway.cpp # compact()
    tests/fakes/internalchatstorerecords.cpp # bodyOf(), segment(), workspaceOf()
    tests/fakes/internalchatstorereminders.cpp # bodyOf()
    tests/conversations/pagedtest.cpp # idsOf()
    tests/conversations/unreadfeedtest.cpp # row(), idsOf()
    tests/orders/orderrulestest.cpp # topping()
    tests/calls/calltextstest.cpp # account (a QString; callenginetest.cpp has a function account())
    # Calls testing::Message() after another file of its batch brought marovelle::testing into scope.
    tests/calls/hotlinecallrowtest.cpp
    tests/internalchat/internalchatsendingtest.cpp # idsOf() (internalchatscreenrulestest.cpp has another)
    tests/sip/sipregistrationtest.cpp # headerNames()
    tests/sip/siprequeststest.cpp # headerNames()
    # A folder's path as a definition of their own (tests/CMakeLists.txt), which a batch would not carry.
    app/calls/plugincallpage.cpp # the call page plugin's (app/CMakeLists.txt)
    app/calls/desktopmicrophoneaccess.cpp # the audio input plugin's (app/CMakeLists.txt)
    tests/realtime/framedecodertest.cpp
    tests/startup/noserviceaddresstest.cpp
    tests/fakes/sip/kamailiopeer.cpp
    tests/qml/testsupport.cpp
    bench/chatrowsbench.cpp # message()
)

function(marovelle_unity_build target)
    if(NOT MAROVELLE_UNITY)
        return()
    endif()
    cmake_parse_arguments(ARG "QMLCACHE" "BATCH" "" ${ARGN})
    set(batch ${MAROVELLE_UNITY_BATCH})
    if(ARG_BATCH)
        set(batch ${ARG_BATCH})
    endif()

    get_target_property(sources ${target} SOURCES)
    get_target_property(target_source_dir ${target} SOURCE_DIR)
    set(kept)
    set(folders)
    set(qmlcache)
    foreach(source IN LISTS sources)
        # QMLCACHE: the C++ that qmlcachegen writes for each QML file, each in a namespace of its own, batched
        # too. Those stay sources of the target (that is what generates them), only not compiled one by one.
        if(ARG_QMLCACHE AND source MATCHES "/\\.rcc/qmlcache/.+_(qml|js|mjs)\\.cpp$")
            list(APPEND qmlcache ${source})
            list(APPEND kept ${source})
            continue()
        endif()
        set(path ${source})
        if(NOT source MATCHES "\\$<" AND NOT IS_ABSOLUTE ${path})
            set(path ${target_source_dir}/${path})
        endif()
        cmake_path(NORMAL_PATH path)
        set(candidate FALSE)
        if(NOT source MATCHES "\\$<" AND path MATCHES "\\.cpp$")
            cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
            get_source_file_property(generated ${path} GENERATED)
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
            if(inside AND NOT generated)
                # A file that includes its own moc output needs automoc to see it as a source of the target.
                file(STRINGS ${path} own_moc REGEX "^#include [\"<][^\">]*\\.moc[\">]")
                if(NOT own_moc)
                    set(candidate TRUE)
                endif()
            endif()
        endif()
        if(candidate)
            cmake_path(GET relative PARENT_PATH folder)
            string(MAKE_C_IDENTIFIER "${folder}" folder_id)
            if(NOT folder_id IN_LIST folders)
                list(APPEND folders ${folder_id})
                set(members_${folder_id})
            endif()
            list(APPEND members_${folder_id} ${path})
        else()
            list(APPEND kept ${source})
        endif()
    endforeach()

    if(qmlcache)
        list(APPEND folders qmlcache)
        set(members_qmlcache ${qmlcache})
        set_source_files_properties(${qmlcache} PROPERTIES HEADER_FILE_ONLY ON)
    endif()

    # A file left without a batch is compiled on its own.
    macro(marovelle_unity_alone files)
        if(folder_id STREQUAL "qmlcache")
            set_source_files_properties(${files} PROPERTIES HEADER_FILE_ONLY OFF)
        else()
            list(APPEND kept ${files})
        endif()
    endmacro()

    set(unity_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
    set(unity_sources)
    foreach(folder_id IN LISTS folders)
        set(members ${members_${folder_id}})
        # Most of a QML file's C++ is what every one of them instantiates from Qt's headers: larger batches.
        set(folder_batch ${batch})
        if(folder_id STREQUAL "qmlcache")
            math(EXPR folder_batch "${batch} * 3")
        endif()
        list(SORT members)
        list(LENGTH members count)
        if(count LESS 2)
            marovelle_unity_alone("${members}")
            continue()
        endif()
        # Batches of even size within the folder, none larger than the batch size.
        math(EXPR batches "(${count} + ${folder_batch} - 1) / ${folder_batch}")
        foreach(n RANGE 1 ${batches})
            math(EXPR first "(${n} - 1) * ${count} / ${batches}")
            math(EXPR next "${n} * ${count} / ${batches}")
            math(EXPR length "${next} - ${first}")
            list(SUBLIST members ${first} ${length} part)
            # An excluded file keeps its place in the folder's order, so that excluding it moves no other file
            # into another batch.
            foreach(member IN LISTS part)
                file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${member})
                if(relative IN_LIST MAROVELLE_UNITY_EXCLUDE)
                    marovelle_unity_alone("${member}")
                    list(REMOVE_ITEM part ${member})
                endif()
            endforeach()
            list(LENGTH part length)
            if(length EQUAL 0)
                continue()
            elseif(length EQUAL 1)
                marovelle_unity_alone("${part}")
                continue()
            endif()
            set(content "// Generated by cmake/unity.cmake: one translation unit for these files.\n")
            foreach(member IN LISTS part)
                file(RELATIVE_PATH include_path ${unity_dir} ${member})
                string(APPEND content "#include \"${include_path}\"\n")
            endforeach()
            set(unity_file ${unity_dir}/${folder_id}_${n}.cpp)
            file(CONFIGURE OUTPUT ${unity_file} CONTENT "${content}")
            list(APPEND unity_sources ${unity_file})
        endforeach()
    endforeach()
    if(NOT unity_sources)
        return()
    endif()
    # GCC takes a type of an unnamed namespace in an included .cpp file for one defined in a header and warns
    # that it gives its users internal linkage; in a unity batch that is what the unnamed namespace means.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_source_files_properties(${unity_sources} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${unity_sources})
endfunction()
