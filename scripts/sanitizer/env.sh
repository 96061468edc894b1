# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: how the sanitizers report, and what they leave alone.
sanitizer_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi

# Mesa's software GL driver keeps state in its own globals and is unloaded when a window's EGL display goes;
# what those globals held then looks leaked, from a module that no longer exists, so no suppression can name
# it. Loading the driver for the whole run keeps it mapped: its globals stay roots, and anything it really
# leaks is reported under its own name.
sanitizer_keep_gl_driver() {
  local driver
  for driver in /usr/lib/*/dri/swrast_dri.so; do
    if [ -f "$driver" ]; then
      export LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$driver"
      return
    fi
  done
}
