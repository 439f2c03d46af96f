# What every Windows program of the project is built as: for Windows 10 and
# later, with the W functions (UTF-16 names) as the only file functions, and
# linked statically, so that it imports only Windows' own DLLs and needs
# nothing installed beside it but its data.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
add_link_options(-static -static-libgcc -static-libstdc++)
# The same protections as the Linux build where MinGW has them: stack
# canaries (libssp linked in statically), address space layout
# randomisation and data execution prevention.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
