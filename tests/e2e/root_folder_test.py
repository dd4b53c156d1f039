"""The program started by root in a pharmacy's folder, in tmux: it works there as the folder's owner.

A roster linked to a file only root may read used to be shown on the screen; now the program becomes the
folder's owner before it locks the folder or opens a file, so the link is refused as the owner would be
refused, and what it creates (the lock file) is the owner's. In a folder of root's it stays root.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when tmux is missing, when not run as root, or
when no user can be made.
"""
import os
import pwd
import subprocess
import time
import uuid

import driver
import harness

SECRET = b"TAJNE ROOTA"


def roster_record(day, month, year, line):
    """One 176-byte roster record: the date, then four 41-byte short strings."""
    data = b"".join(v.to_bytes(4, "little") for v in (day, month, year))
    field = bytes([len(line)]) + line
    data += field.ljust(41, b"\0") + b"\0" * (41 * 3)
    return data


def make_user():
    """A user made for this run (with a group of its own), or None when the system refused."""
    name = "dyze2e" + uuid.uuid4().hex[:8]
    for _ in range(20):
        done = subprocess.run(["useradd", "--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin", name],
                              capture_output=True)
        if done.returncode == 0:
            return pwd.getpwnam(name)
        time.sleep(0.1)
    return None


def remove_user(account):
    for _ in range(20):
        if subprocess.run(["userdel", account.pw_name], capture_output=True).returncode == 0:
            return
        time.sleep(0.1)


def pharmacy_folder(base, account):
    """A folder of the user's whose roster is a link to a root-only roster beside it."""
    # The user must be able to reach the folder through the base.
    os.chmod(base, 0o755)
    folder = os.path.join(base, "apteka")
    os.mkdir(folder)
    driver.write_settings(folder)
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write(b"APTEKA A\r\n")
    secret = os.path.join(base, "tajne.dyz")
    with open(secret, "wb") as f:
        f.write(roster_record(1, 1, 2027, SECRET))
    os.chmod(secret, 0o600)
    os.symlink("../tajne.dyz", os.path.join(folder, "dyzury.dyz"))
    if account:
        for name in (folder, os.path.join(folder, "apteka.ini"), os.path.join(folder, "lista.apt"),
                     os.path.join(folder, "dyzury.dyz")):
            os.lchown(name, account.pw_uid, account.pw_gid)
    return folder


def run_program(program, folder):
    """Starts the program in folder, answers the start-up's error boxes, and gives every screen seen
    until the windows stand, then ends it with Alt-X."""
    screens = []
    with driver.Session(program, folder) as session:
        deadline = time.time() + 15
        while time.time() < deadline:
            screen = session.screen()
            screens.append(screen)
            if "═ Błąd ═" in screen:
                session.keys("Enter")
                session.wait_until(lambda: session.screen() != screen, "the box stays")
            elif "KALENDARZ" in screen and "APTEKI" in screen:
                break
            time.sleep(0.05)
        session.wait_stable()
        screens.append(session.screen())
        session.keys("M-x")
        session.expect_exit()
    return screens


def as_the_folders_owner(program, account, base):
    folder = pharmacy_folder(base, account)
    screens = run_program(program, folder)
    assert not any(SECRET.decode() in s for s in screens), "root's file was shown:\n" + screens[-1]
    assert any("Nie mogę odczytać pliku z dyżurami" in s for s in screens), "\n".join(screens[-2:])
    lock = os.lstat(os.path.join(folder, driver.DIRECTORY_LOCK_FILE))
    assert lock.st_uid == account.pw_uid, f"the lock file was made by uid {lock.st_uid}"
    assert os.readlink(os.path.join(folder, "dyzury.dyz")) == "../tajne.dyz"


def in_a_folder_of_roots(program, base):
    folder = pharmacy_folder(base, None)
    screens = run_program(program, folder)
    assert any(SECRET.decode() in s for s in screens), "root's own roster was not read:\n" + screens[-1]
    assert os.lstat(os.path.join(folder, driver.DIRECTORY_LOCK_FILE)).st_uid == 0


def main():
    if os.geteuid() != 0:
        return harness.skip("runs only as root (as ./test does in CI)")
    reason = harness.missing_tools("useradd", "userdel")
    if reason:
        return harness.skip(reason)
    account = make_user()
    if account is None:
        return harness.skip("useradd could not make a user")
    try:
        return harness.main([
            ("as_the_folders_owner", lambda program, base: as_the_folders_owner(program, account, base)),
            ("in_a_folder_of_roots", in_a_folder_of_roots),
        ], tools=("tmux",))
    finally:
        remove_user(account)


if __name__ == "__main__":
    harness.run(main)
