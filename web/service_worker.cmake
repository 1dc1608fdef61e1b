# Makes the page's service worker, PAGE/service-worker.js: service_worker.js
# and Workbox, bundled by esbuild with the list of the files of PAGE that it
# caches for offline play, each with a revision made from its content, so
# that any change to any of them makes a new worker. The build runs it once
# the page is made, and the browser test again for a page it changes.
# Usage: cmake -DPAGE=DIR -DNODE=PATH -DPACKAGES=DIR -P service_worker.cmake
# where PACKAGES holds service_worker.js and the locked npm packages.
cmake_minimum_required(VERSION 3.25)
set(entries "")
# What the page needs to play; not the icons, which a browser takes when it
# installs the page, nor the texts, which the worker caches as they are read,
# nor the source maps, nor the program inlined for a page from disk.
foreach(file IN ITEMS index.html vending-start.js vending.js vending.css vending.wasm manifest.webmanifest icon.svg)
    file(SHA256 "${PAGE}/${file}" revision)
    list(APPEND entries "{\"url\":\"${file}\",\"revision\":\"${revision}\"}")
endforeach()
list(JOIN entries "," entries)
execute_process(
    COMMAND "${NODE}" node_modules/esbuild-wasm/bin/esbuild service_worker.js --bundle --format=iife --minify
            --sourcemap --log-level=warning "--define:self.__WB_MANIFEST=[${entries}]"
            "--define:process.env.NODE_ENV=\"production\"" "--outfile=${PAGE}/service-worker.js"
    WORKING_DIRECTORY "${PACKAGES}" COMMAND_ERROR_IS_FATAL ANY)
