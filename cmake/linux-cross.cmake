# Cross build for Linux on the processor that VENDING_PROCESSOR names, a row
# of processors.txt beside this file, with Debian's g++-<triplet>. Its tests
# run the program in qemu's user-mode emulation, the row's emulator, given
# the processor's libraries where the program is not static; an empty
# CMAKE_CROSSCOMPILING_EMULATOR given at configure time runs it as it is.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VENDING_PROCESSOR)
include("${CMAKE_CURRENT_LIST_DIR}/processors.cmake")
vending_processors()
if(NOT VENDING_PROCESSOR OR NOT VENDING_PROCESSOR IN_LIST vending_processors)
    message(FATAL_ERROR "VENDING_PROCESSOR is '${VENDING_PROCESSOR}', not one of "
                        "${CMAKE_CURRENT_LIST_DIR}/processors.txt: ${vending_processors}")
endif()
list(POP_FRONT processor_${VENDING_PROCESSOR} cross_triplet emulator)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR "${VENDING_PROCESSOR}")
set(cross_compiler "${cross_triplet}-g++")
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")

find_program(VENDING_QEMU_${VENDING_PROCESSOR} "${emulator}")
# The tool that it needs, a row of tools.txt's reader, which its tests need.
set(VENDING_EMULATOR_NEEDS "${emulator}")
if(NOT DEFINED CACHE{CMAKE_CROSSCOMPILING_EMULATOR})
    set(CMAKE_CROSSCOMPILING_EMULATOR "${VENDING_QEMU_${VENDING_PROCESSOR}}" -L "/usr/${cross_triplet}")
endif()
