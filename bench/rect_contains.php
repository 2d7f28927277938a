<?php
// The cost of one rect_contains call, through the PHP host, the engine
// stand-in and the module down to the core, as a ratio to one call of max()
// with as many arguments, both measured in this run.
//
//   php -n -d extension=build/platform/php-host/velmora_host.so bench/rect_contains.php [calls]
$calls = max(1000, (int)($argv[1] ?? 200000));
$rounds = 15;
$rect = new_rect(0.0, 0.0, 100.0, 100.0);
$x = 50.0;
$y = 50.0;

// Each loop body is one call; an empty loop measures what the loop itself
// costs, and the best of several rounds stands for each. The three loops take
// turns within each round, so that each meets the machine as the others do
// (a shared machine changes speed from one moment to the next).
$loops = array(
    'empty' => function () use ($calls) {
        $t = hrtime(true);
        for ($i = 0; $i < $calls; $i++) {}
        return hrtime(true) - $t;
    },
    'module' => function () use ($calls, $rect, $x, $y) {
        $t = hrtime(true);
        for ($i = 0; $i < $calls; $i++) { rect_contains($rect, $x, $y); }
        return hrtime(true) - $t;
    },
    'builtin' => function () use ($calls, $x, $y) {
        $t = hrtime(true);
        for ($i = 0; $i < $calls; $i++) { max(1.0, $x, $y); }
        return hrtime(true) - $t;
    },
);
$best = array_fill_keys(array_keys($loops), INF);
for ($r = 0; $r < $rounds; $r++) {
    foreach ($loops as $name => $loop) $best[$name] = min($best[$name], $loop());
}
$empty = $best['empty'];
$module = $best['module'];
$builtin = $best['builtin'];

if (!rect_contains($rect, $x, $y)) {
    fwrite(STDERR, "rect_contains gave the wrong answer\n");
    exit(1);
}
$per_module = max(0.0, $module - $empty) / $calls;
$per_builtin = max(1e-9, $builtin - $empty) / $calls;
printf("rect_contains: %.1f ns per call\n", $per_module);
printf("max (3 args):  %.1f ns per call\n", $per_builtin);
printf("ratio rect_contains / max: %.1f\n", $per_module / $per_builtin);
