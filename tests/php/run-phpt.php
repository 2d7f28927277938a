<?php
// Runs one or more .phpt script tests with a php command and the VelmoraPHP
// module, and compares each script's output with what the test expects. The
// runner itself runs under the system php; the scripts run under the engine
// given with --php. Exit status: 0 all passed, 1 a test failed, 77 all
// skipped.
//
//   php -n run-phpt.php --php /usr/bin/php8.2 --ext velmora_host.so \
//       [-d name=value]... test.phpt...
//   php -n run-phpt.php --engine php56 --php ../shared/php56/php --ext VelmoraPHP.so \
//       --test-ext velmora_test.so [--env NAME=value]... [--sanitizer] test.phpt...
//
// Engines (--engine): "host" (default), the system php with the PHP host
// extension as --ext; "php56", a real PHP 5.6 engine with the module itself
// as --ext. Under php56 a test that sets velmora_host.test=1 also loads the
// test extension given with --test-ext (platform/php56-test). --env settings
// reach the engine's processes only (scripts, SKIPIF, CLEAN, and whatever
// they start). --sanitizer says the module is a sanitizer build: a
// sanitizer's report on the script's error output fails the test.
//
// Sections understood: --TEST-- (title), --DESCRIPTION-- (ignored), --INI--
// (name=value lines passed as -d), --SKIPIF-- (a script whose output starting
// with "skip" skips the test), --ENV-- (NAME=value lines), --ARGS--, --FILE--
// (the script), --EXPECT-- (exact output), --EXPECTF-- (output with
// placeholders), --EXPECTREGEX-- (a regular expression), --CLEAN-- (a script
// run afterwards). Output is compared after turning CRLF into LF and trimming
// white space at both ends. A test passes only when php did not die from a
// signal.
//
// Sections for the engines, each holding the reason as text:
//   --HOST_ONLY--     a test of the PHP host or the engine stand-in
//                     themselves; skipped under php56.
//   --XFAIL_PHP56--   a known difference under php56: the test is expected
//                     to fail there; should it pass, that is reported as a
//                     failure, so that the mark goes with the difference.
//   --NO_SANITIZER--  skipped when the module is a sanitizer build.
// Under php56 the request-end line of velmora_host.test_report=1 is compared
// without its block count ("[velmora] request end: N resource(s) released"):
// the real engine keeps no count of leaked blocks.
//
// Placeholders of --EXPECTF--: %s one or more characters of a line, %S zero
// or more, %a one or more of anything, %A zero or more, %w white space, %i a
// signed integer, %d digits, %x hex digits, %f a float, %c one character, %e
// the directory separator, %r...%r a raw regular expression, %% a percent
// sign.
//
// The scripts see VLM_PHPT_DIR in their environment, the folder of the .phpt
// file (for fixtures beside it), and VLM_PHPT_PHP: the php command that
// runs them, without the script, shell-quoted (php binary, -n, -d
// extension=..., then every -d setting of the test), so that a test can run
// short sub-scripts under the same php and extension, for instance a table
// of cases that each end their script:
//
//   shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1')
//
// VLM_PHPT_ENGINE holds the engine's name ("host" or "php56").

function fail_usage(string $why): never {
    fwrite(STDERR, "run-phpt: $why\n");
    exit(2);
}

function parse_phpt(string $path): array {
    $text = file_get_contents($path);
    if ($text === false) fail_usage("cannot read $path");
    $text = str_replace("\r\n", "\n", $text);
    $sections = [];
    $current = null;
    foreach (explode("\n", $text) as $line) {
        if (preg_match('/^--([A-Z][A-Z0-9_]*)--\s*$/', $line, $m)) {
            $current = $m[1];
            if (isset($sections[$current])) fail_usage("$path: section $current appears twice");
            $sections[$current] = [];
            continue;
        }
        if ($current === null) {
            if (trim($line) !== '') fail_usage("$path: text before the first section");
            continue;
        }
        $sections[$current][] = $line;
    }
    $out = [];
    foreach ($sections as $name => $lines) {
        $out[$name] = implode("\n", $lines);
    }
    foreach (['TEST', 'FILE'] as $required) {
        if (!isset($out[$required])) fail_usage("$path: no --$required-- section");
    }
    $expectations = array_intersect(array_keys($out), ['EXPECT', 'EXPECTF', 'EXPECTREGEX']);
    if (count($expectations) !== 1) fail_usage("$path: exactly one of --EXPECT--, --EXPECTF--, --EXPECTREGEX-- needed");
    $known = ['TEST', 'DESCRIPTION', 'INI', 'SKIPIF', 'ENV', 'ARGS', 'FILE', 'EXPECT', 'EXPECTF', 'EXPECTREGEX', 'CLEAN',
              'HOST_ONLY', 'XFAIL_PHP56', 'NO_SANITIZER'];
    foreach (array_keys($out) as $name) {
        if (!in_array($name, $known, true)) fail_usage("$path: unknown section --$name--");
    }
    return $out;
}

function expectf_to_regex(string $pattern): string {
    $regex = '';
    $parts = explode('%r', $pattern);
    foreach ($parts as $i => $part) {
        if ($i % 2 === 1) {
            $regex .= '(?:' . $part . ')';
            continue;
        }
        $quoted = preg_quote($part, '/');
        $quoted = strtr($quoted, [
            '%%' => '%',
            '%e' => '\\/',
            '%s' => '[^\r\n]+',
            '%S' => '[^\r\n]*',
            '%a' => '.+',
            '%A' => '.*',
            '%w' => '\s*',
            '%i' => '[+-]?\d+',
            '%d' => '\d+',
            '%x' => '[0-9a-fA-F]+',
            '%f' => '[+-]?(?:\d+|(?=\.\d))(?:\.\d*)?(?:[Ee][+-]?\d+)?',
            '%c' => '.',
        ]);
        $regex .= $quoted;
    }
    return '/^' . $regex . '$/s';
}

function normalise(string $text): string {
    return trim(str_replace("\r\n", "\n", $text));
}

// Runs a script file with php; returns [stdout, stderr, exit status, signal
// that ended it or 0].
function run_php(array $command, array $env, ?string $cwd): array {
    $pipes = [];
    $proc = proc_open($command, [0 => ['pipe', 'r'], 1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes, $cwd,
        $env === [] ? null : array_merge(getenv(), $env));
    if (!is_resource($proc)) fail_usage("cannot start " . $command[0]);
    fclose($pipes[0]);
    // Both pipes are drained together, so that a full one never stalls php.
    $stdout = $stderr = '';
    $open = [1 => $pipes[1], 2 => $pipes[2]];
    while ($open) {
        $read = $open;
        $write = $except = null;
        if (stream_select($read, $write, $except, null) === false) break;
        foreach ($read as $pipe) {
            $chunk = fread($pipe, 65536);
            $which = array_search($pipe, $open, true);
            if ($chunk === '' || $chunk === false) {
                if (feof($pipe)) unset($open[$which]);
                continue;
            }
            if ($which === 1) $stdout .= $chunk; else $stderr .= $chunk;
        }
    }
    fclose($pipes[1]);
    fclose($pipes[2]);
    $status = proc_get_status($proc);
    while ($status['running']) {
        usleep(1000);
        $status = proc_get_status($proc);
    }
    proc_close($proc);
    return [$stdout, $stderr, $status['exitcode'], $status['signaled'] ? $status['termsig'] : 0];
}

function first_difference(string $expected, string $actual): string {
    $e = explode("\n", $expected);
    $a = explode("\n", $actual);
    $n = max(count($e), count($a));
    for ($i = 0; $i < $n; $i++) {
        if (($e[$i] ?? null) !== ($a[$i] ?? null)) {
            return sprintf("first difference at line %d:\n  expected: %s\n  actual:   %s", $i + 1,
                $e[$i] ?? '(end)', $a[$i] ?? '(end)');
        }
    }
    return '';
}

$php = null;
$ext = null;
$engine = 'host';
$test_ext = null;
$sanitizer = false;
$engine_env = [];
$defines = [];
$tests = [];
for ($i = 1; $i < $argc; $i++) {
    switch ($argv[$i]) {
        case '--php': $php = $argv[++$i] ?? fail_usage('--php needs a path'); break;
        case '--ext': $ext = $argv[++$i] ?? fail_usage('--ext needs a path'); break;
        case '--engine': $engine = $argv[++$i] ?? fail_usage('--engine needs a name'); break;
        case '--test-ext': $test_ext = $argv[++$i] ?? fail_usage('--test-ext needs a path'); break;
        case '--sanitizer': $sanitizer = true; break;
        case '--env':
            $setting = $argv[++$i] ?? fail_usage('--env needs NAME=value');
            if (!str_contains($setting, '=')) fail_usage('--env needs NAME=value');
            [$k, $v] = explode('=', $setting, 2);
            $engine_env[$k] = $v;
            break;
        case '-d': $defines[] = $argv[++$i] ?? fail_usage('-d needs name=value'); break;
        default: $tests[] = $argv[$i];
    }
}
if ($php === null || $ext === null || $tests === []) fail_usage('usage: run-phpt.php [--engine host|php56] --php PHP --ext EXT [--test-ext EXT] [--env NAME=value]... [--sanitizer] [-d name=value]... test.phpt...');
if (!in_array($engine, ['host', 'php56'], true)) fail_usage("unknown engine $engine");
$php56 = $engine === 'php56';

// Whether the settings turn the PHP host's test functions on.
function wants_test_functions(array $ini): bool {
    foreach ($ini as $setting) {
        if (preg_match('/^velmora_host\.test\s*=\s*"?(1|on|true|yes)"?$/i', $setting)) return true;
    }
    return false;
}

// The request-end report as the real engine prints it: without a block count.
function without_block_count(string $expected): string {
    return preg_replace('/^(\[velmora\] request end: \S+ resource\(s\) released), \S+ engine block\(s\) leaked$/m',
        '$1', $expected);
}

// A sanitizer's report in an error output, or null.
function sanitizer_report(string $stderr): ?string {
    foreach (explode("\n", $stderr) as $line) {
        if (preg_match('/ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error: /', $line)) {
            return trim($line);
        }
    }
    return null;
}

// Settings every test runs under: no php.ini of the system, errors shown on
// the output the test compares.
$base = [
    'display_errors=1', 'display_startup_errors=1', 'log_errors=0', 'html_errors=0',
    'error_reporting=' . E_ALL, 'output_buffering=0', 'memory_limit=256M',
];

$work = sys_get_temp_dir() . '/vlm-phpt-' . getmypid();
if (!is_dir($work) && !mkdir($work, 0700, true)) fail_usage("cannot create $work");

$passed = 0; $failed = 0; $skipped = 0; $xfailed = 0;
foreach ($tests as $test) {
    $t = parse_phpt($test);
    $name = basename($test, '.phpt');
    $title = trim($t['TEST']);
    $skip = function (string $why) use ($title, $test, &$skipped) {
        echo "SKIP $title [$test] $why\n";
        $skipped++;
    };
    if ($php56 && isset($t['HOST_ONLY'])) {
        $skip('only under the PHP host: ' . trim($t['HOST_ONLY']));
        continue;
    }
    if ($sanitizer && isset($t['NO_SANITIZER'])) {
        $skip('not with a sanitizer build: ' . trim($t['NO_SANITIZER']));
        continue;
    }
    $ini = $base;
    foreach (array_merge($defines, isset($t['INI']) ? explode("\n", $t['INI']) : []) as $line) {
        $line = trim($line);
        if ($line !== '' && $line[0] !== ';') $ini[] = $line;
    }
    $prefix = [$php, '-n', '-d', 'extension=' . $ext];
    // The real engine has the core's test functions from the test extension.
    if ($php56 && $test_ext !== null && wants_test_functions($ini)) array_push($prefix, '-d', 'extension=' . $test_ext);
    foreach ($ini as $setting) { $prefix[] = '-d'; $prefix[] = $setting; }
    $env = $engine_env;
    $env['VLM_PHPT_PHP'] = implode(' ', array_map('escapeshellarg', $prefix));
    $env['VLM_PHPT_ENGINE'] = $engine;
    $env['VLM_PHPT_DIR'] = dirname(realpath($test));
    foreach (isset($t['ENV']) ? explode("\n", $t['ENV']) : [] as $line) {
        if (trim($line) === '') continue;
        [$k, $v] = array_pad(explode('=', $line, 2), 2, '');
        $env[$k] = $v;
    }
    // The engine closes its error output when the request ends, before the
    // sanitizers report leaks at exit: their reports go to files instead.
    $reports = "$work/$name.sanitizer";
    if ($sanitizer) {
        foreach (['ASAN_OPTIONS', 'UBSAN_OPTIONS'] as $options) {
            $env[$options] = ltrim(($env[$options] ?? getenv($options) ?: '') . ":log_path=$reports", ':');
        }
    }
    $command = function (string $script) use ($prefix, $t): array {
        $c = $prefix;
        $c[] = '-f';
        $c[] = $script;
        if (isset($t['ARGS']) && trim($t['ARGS']) !== '') {
            $c[] = '--';
            foreach (preg_split('/\s+/', trim($t['ARGS'])) as $arg) $c[] = $arg;
        }
        return $c;
    };

    if (isset($t['SKIPIF'])) {
        $skipif = "$work/$name.skip.php";
        file_put_contents($skipif, $t['SKIPIF']);
        [$out] = run_php($command($skipif), $env, $work);
        unlink($skipif);
        if (stripos(ltrim($out), 'skip') === 0) {
            $skip(trim(substr(ltrim($out), 4)));
            continue;
        }
    }

    $script = "$work/$name.php";
    file_put_contents($script, $t['FILE']);
    [$stdout, $stderr, $status, $signal] = run_php($command($script), $env, $work);
    $actual = normalise($stdout);

    if (isset($t['EXPECT'])) {
        $expected = normalise($t['EXPECT']);
        if ($php56) $expected = without_block_count($expected);
        $ok = $actual === $expected;
    } elseif (isset($t['EXPECTF'])) {
        $expected = normalise($t['EXPECTF']);
        if ($php56) $expected = without_block_count($expected);
        $ok = preg_match(expectf_to_regex($expected), $actual) === 1;
    } else {
        $expected = normalise($t['EXPECTREGEX']);
        $ok = preg_match('/^' . $expected . '$/s', $actual) === 1;
    }
    if (isset($t['CLEAN'])) {
        $clean = "$work/$name.clean.php";
        file_put_contents($clean, $t['CLEAN']);
        run_php($command($clean), $env, $work);
        unlink($clean);
    }
    unlink($script);

    $why = [];
    if ($signal) {
        $ok = false;
        $why[] = "php died from signal $signal";
    }
    if ($sanitizer) {
        // Reports of the script, its sub-scripts and the CLEAN script.
        foreach (glob("$reports.*") ?: [] as $file) {
            $stderr .= "\n---- " . basename($file) . " ----\n" . file_get_contents($file);
            unlink($file);
        }
        if (($report = sanitizer_report($stderr)) !== null) {
            $ok = false;
            $why[] = "sanitizer report: $report";
        }
    }

    $known = $php56 && isset($t['XFAIL_PHP56']) ? trim($t['XFAIL_PHP56']) : null;
    if ($ok && $known === null) {
        echo "PASS $title [$test]\n";
        $passed++;
        continue;
    }
    if ($ok) {
        $failed++;
        echo "XPASS $title [$test]: passes under php56 although marked as a known difference ($known); remove the --XFAIL_PHP56-- section\n";
        continue;
    }
    $difference = isset($t['EXPECT']) ? first_difference($expected, $actual) : '';
    if ($known !== null && !$why) {
        echo "XFAIL $title [$test] known difference under php56: $known\n";
        if ($difference !== '') echo "  " . str_replace("\n", "\n  ", $difference) . "\n";
        $xfailed++;
        continue;
    }
    $failed++;
    echo "FAIL $title [$test]" . ($why ? ' (' . implode('; ', $why) . ')' : '') . "\n";
    echo "---- expected ----\n$expected\n---- actual (exit status $status) ----\n$actual\n";
    if (trim($stderr) !== '') echo "---- stderr ----\n" . rtrim($stderr) . "\n";
    if ($difference !== '') echo $difference . "\n";
    echo "------------------\n";
}
@rmdir($work);

if (count($tests) > 1) printf("%d passed, %d known differences, %d skipped, %d failed\n", $passed, $xfailed, $skipped, $failed);
if ($failed > 0) exit(1);
if ($passed + $xfailed === 0 && $skipped > 0) exit(77);
exit(0);
