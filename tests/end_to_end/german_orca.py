"""Orca speaking German through speech-dispatcher's silent dummy module, in a
private work folder, and what it said, read back from speech-dispatcher's log.

The German locale is compiled into the work folder with localedef (Debian's
`locales` package has its sources), so neither root nor a change to the
system is needed; Orca finds it through LOCPATH. Meant to run inside
with-desktop and with-accessibility-bus.

    with GermanOrca() as orca:
        count = len(orca.spoken())
        ...  # type keys
        orca.wait_for("Druckknopf", after=count)
"""

import html
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

LOCALE = "de_DE.UTF-8"
GREETING = "Bildschirmleser an"  # "Screen reader on"


def spoken(log):
    """The texts speech-dispatcher was asked to speak, in order."""
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    # What the client sent; the text to speak stands between SPEAK and ".".
    lines = [html.unescape(re.sub(r"<[^>]+>", "", s)).strip()
             for s in re.findall(r"\d+:DATA:\|(.*)", text)]
    said, inside = [], False
    for line in lines:
        if line == "SPEAK":
            inside = True
        elif line == ".":
            inside = False
        elif inside:
            said.append(line)
    return said


def german_environment(work, base=None):
    """The environment for Orca and speech-dispatcher: a German locale built
    in work/locale, and configuration and data folders of their own."""
    locales = os.path.join(work, "locale")
    os.makedirs(locales, exist_ok=True)
    subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(locales, LOCALE)],
                   check=True, timeout=120, stdout=subprocess.DEVNULL)
    env = dict(os.environ if base is None else base)
    for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
        env.pop(name, None)
    env.update(LOCPATH=locales, LANG=LOCALE, LANGUAGE="de",
               AO_CONFIG=os.path.join(work, "libao"),
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    return env


class GermanOrca:
    """Starts speech-dispatcher and Orca in German; stop() or leaving the
    `with` block ends both and removes the work folder."""

    def __init__(self, start_timeout=30.0):
        self.work = tempfile.mkdtemp(prefix="griffkompass-orca-")
        self.speechd = self.orca = None
        try:
            self._start(start_timeout)
        except BaseException:
            self.stop()
            raise

    def _start(self, start_timeout):
        config = os.path.join(self.work, "speechd")
        logs = os.path.join(self.work, "logs")
        os.makedirs(config)
        os.makedirs(logs)
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write('LogLevel 5\nAudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy" ""\n'
                    'DefaultModule dummy\nDefaultLanguage "de"\n')
        with open(os.path.join(self.work, "libao"), "w") as f:
            f.write("default_driver=null\n")
        self.env = german_environment(self.work)
        self.log = os.path.join(logs, "speech-dispatcher.log")
        self.speechd = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", config,
                                         "-L", logs, "-l", "5"], env=self.env,
                                        start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        orca_log = os.path.join(logs, "orca.log")
        with open(orca_log, "w") as out:
            self.orca = subprocess.Popen(["orca", "-u", os.path.join(self.work, "orca")],
                                         env=self.env, start_new_session=True,
                                         stdout=out, stderr=subprocess.STDOUT)
        # Orca greets in its own language: German words show the locale took.
        if not self.wait_for(GREETING, timeout=start_timeout):
            said = self.spoken()
            if said:
                raise RuntimeError("Orca did not greet in German; it said: %s" % " / ".join(said))
            # Orca will not start beside another Orca of the same user, anywhere
            # on the machine (a screen reader in use, or a second test run).
            ended = self.orca.poll()
            if ended is None:
                raise RuntimeError("Orca never spoke through speech-dispatcher")
            with open(orca_log, encoding="utf-8", errors="replace") as f:
                printed = f.read().strip()
            raise RuntimeError("Orca never spoke through speech-dispatcher; it ended (%d) and "
                               "printed%s" % (ended, ": " + printed if printed else " nothing"))

    def spoken(self):
        return spoken(self.log)

    def wait_for(self, text, after=0, timeout=20.0):
        """Polls the log until a text containing `text` was spoken after the
        first `after` texts; returns those texts, or [] when time is up."""
        end = time.monotonic() + timeout
        while True:
            said = [s for s in self.spoken()[after:] if text in s]
            if said or time.monotonic() > end:
                return said
            time.sleep(0.05)

    def settle(self, quiet=1.0, timeout=20.0):
        """Waits until nothing new has been spoken for `quiet` seconds, for a
        transcript; tests wait for the words they expect with wait_for."""
        end = time.monotonic() + timeout
        count, since = len(self.spoken()), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.05)
            now = len(self.spoken())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
        return count

    def stop(self):
        if self.orca is not None:
            try:
                os.killpg(self.orca.pid, signal.SIGKILL)  # Orca ignores SIGTERM
            except ProcessLookupError:
                pass
            self.orca.wait(timeout=20)
            self.orca = None
        if self.speechd is not None:
            # With its output modules; on a loaded machine it may take longer
            # than a test waits to end by itself.
            try:
                os.killpg(self.speechd.pid, signal.SIGTERM)
                self.speechd.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.speechd.pid, signal.SIGKILL)
                self.speechd.wait(timeout=20)
            except ProcessLookupError:
                pass
            self.speechd = None
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
