"""The set-up every end-to-end script shares: the check for the tools it needs, the built programs, a fresh
folder for each case, and the script's exit code.

A script's main() is usually one call:

    def main():
        return harness.main([("name", case), ...], tools=("tmux", "faketime"), folder_prefix="dyzury-e2e-x-")

    if __name__ == "__main__":
        harness.run(main)

Each case is called as case(program, folder): the built dyzury and a new empty folder, removed after the
case however it ended. A missing tool skips the script: exit code 77, which ctest counts as skipped
(SKIP_RETURN_CODE in CMakeLists.txt). A failed assertion fails its case; the other cases still run.
"""
import contextlib
import os
import shutil
import sys
import tempfile
import traceback

SKIPPED = 77


def skip(reason):
    """Says why the script cannot run here, and gives the exit code ctest counts as skipped."""
    print(f"skipped: {reason}")
    return SKIPPED


def missing_tools(*tools):
    """Why the script cannot run here (the first of the tools that is not on PATH), or None."""
    for tool in tools:
        if shutil.which(tool) is None:
            return f"{tool} is missing"
    return None


def built_program(name="dyzury"):
    """The absolute path of a built program: a name from src/ ("dyzury-wyslij"), or a path inside the build
    ("tools/board/dyzury-tablica"). DYZURY_BINARY_DIR, which ctest sets, names the build."""
    relative = name if "/" in name else os.path.join("src", name)
    program = os.path.abspath(os.path.join(os.environ.get("DYZURY_BINARY_DIR", "build/default"), relative))
    assert os.path.exists(program), f"{program} is not built"
    return program


@contextlib.contextmanager
def fresh_folder(prefix="dyzury-e2e-"):
    """A new empty folder in the temporary directory, removed with everything in it at the end."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main(cases, tools=("tmux", "faketime"), folder_prefix="dyzury-e2e-"):
    """Skips without the tools; else runs the (name, case) pairs one after the other, each as case(program,
    folder) in a fresh folder, and gives the exit code. A single function is one case of its own name."""
    reason = missing_tools(*tools)
    if reason:
        return skip(reason)
    program = built_program()
    if callable(cases):
        cases = [(cases.__name__, cases)]
    passed = failed = 0
    for name, case in cases:
        try:
            with fresh_folder(folder_prefix) as folder:
                case(program, folder)
            passed += 1
        except AssertionError:
            print(f"{name} failed:")
            traceback.print_exc(file=sys.stdout)
            failed += 1
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


def run(script_main):
    """Runs a script's main() and exits with its code; an assertion outside the cases prints and exits 1."""
    try:
        code = script_main()
    except AssertionError:
        traceback.print_exc(file=sys.stdout)
        sys.exit(1)
    sys.exit(code if code is not None else 0)
