<?php
// Runs one or more .phpt script tests with the system php and the VelmoraPHP
// host extension, and compares each script's output with what the test
// expects. Exit status: 0 all passed, 1 a test failed, 77 all skipped.
//
//   php -n run-phpt.php --php /usr/bin/php8.2 --ext velmora_host.so \
//       [-d name=value]... test.phpt...
//
// Sections understood: --TEST-- (title), --DESCRIPTION-- (ignored), --INI--
// (name=value lines passed as -d), --SKIPIF-- (a script whose output starting
// with "skip" skips the test), --ENV-- (NAME=value lines), --ARGS--, --FILE--
// (the script), --EXPECT-- (exact output), --EXPECTF-- (output with
// placeholders), --EXPECTREGEX-- (a regular expression), --CLEAN-- (a script
// run afterwards). Output is compared after turning CRLF into LF and trimming
// white space at both ends.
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
        if (preg_match('/^--([A-Z_]+)--\s*$/', $line, $m)) {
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
    $known = ['TEST', 'DESCRIPTION', 'INI', 'SKIPIF', 'ENV', 'ARGS', 'FILE', 'EXPECT', 'EXPECTF', 'EXPECTREGEX', 'CLEAN'];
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

// Runs a script file with php; returns [stdout, stderr, exit status].
function run_php(array $command, array $env, ?string $cwd): array {
    $pipes = [];
    $proc = proc_open($command, [0 => ['pipe', 'r'], 1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes, $cwd,
        $env === [] ? null : array_merge(getenv(), $env));
    if (!is_resource($proc)) fail_usage("cannot start " . $command[0]);
    fclose($pipes[0]);
    $stdout = stream_get_contents($pipes[1]);
    $stderr = stream_get_contents($pipes[2]);
    fclose($pipes[1]);
    fclose($pipes[2]);
    $status = proc_close($proc);
    return [$stdout, $stderr, $status];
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
$defines = [];
$tests = [];
for ($i = 1; $i < $argc; $i++) {
    switch ($argv[$i]) {
        case '--php': $php = $argv[++$i] ?? fail_usage('--php needs a path'); break;
        case '--ext': $ext = $argv[++$i] ?? fail_usage('--ext needs a path'); break;
        case '-d': $defines[] = $argv[++$i] ?? fail_usage('-d needs name=value'); break;
        default: $tests[] = $argv[$i];
    }
}
if ($php === null || $ext === null || $tests === []) fail_usage('usage: run-phpt.php --php PHP --ext EXT [-d name=value]... test.phpt...');

// Settings every test runs under: no php.ini of the system, errors shown on
// the output the test compares.
$base = [
    'display_errors=1', 'display_startup_errors=1', 'log_errors=0', 'html_errors=0',
    'error_reporting=' . E_ALL, 'output_buffering=0', 'memory_limit=256M',
];

$work = sys_get_temp_dir() . '/vlm-phpt-' . getmypid();
if (!is_dir($work) && !mkdir($work, 0700, true)) fail_usage("cannot create $work");

$passed = 0; $failed = 0; $skipped = 0;
foreach ($tests as $test) {
    $t = parse_phpt($test);
    $name = basename($test, '.phpt');
    $title = trim($t['TEST']);
    $ini = $base;
    foreach (array_merge($defines, isset($t['INI']) ? explode("\n", $t['INI']) : []) as $line) {
        $line = trim($line);
        if ($line !== '' && $line[0] !== ';') $ini[] = $line;
    }
    $prefix = [$php, '-n', '-d', 'extension=' . $ext];
    foreach ($ini as $setting) { $prefix[] = '-d'; $prefix[] = $setting; }
    $env = ['VLM_PHPT_PHP' => implode(' ', array_map('escapeshellarg', $prefix)),
            'VLM_PHPT_DIR' => dirname(realpath($test))];
    foreach (isset($t['ENV']) ? explode("\n", $t['ENV']) : [] as $line) {
        if (trim($line) === '') continue;
        [$k, $v] = array_pad(explode('=', $line, 2), 2, '');
        $env[$k] = $v;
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
            echo "SKIP $title [$test] " . trim(substr(ltrim($out), 4)) . "\n";
            $skipped++;
            continue;
        }
    }

    $script = "$work/$name.php";
    file_put_contents($script, $t['FILE']);
    [$stdout, $stderr, $status] = run_php($command($script), $env, $work);
    $actual = normalise($stdout);

    if (isset($t['EXPECT'])) {
        $expected = normalise($t['EXPECT']);
        $ok = $actual === $expected;
    } elseif (isset($t['EXPECTF'])) {
        $expected = normalise($t['EXPECTF']);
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

    if ($ok) {
        echo "PASS $title [$test]\n";
        $passed++;
        continue;
    }
    $failed++;
    echo "FAIL $title [$test]\n";
    echo "---- expected ----\n$expected\n---- actual (exit status $status) ----\n$actual\n";
    if (trim($stderr) !== '') echo "---- stderr ----\n" . rtrim($stderr) . "\n";
    if (isset($t['EXPECT'])) echo first_difference($expected, $actual) . "\n";
    echo "------------------\n";
}
@rmdir($work);

if ($failed > 0) exit(1);
if ($passed === 0 && $skipped > 0) exit(77);
exit(0);
