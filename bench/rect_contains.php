<?php
// The cost of one rect_contains call, through the PHP host, the engine
// stand-in and the module down to the core, as a ratio to one call of max()
// with as many arguments, both measured in this run.
//
//   php -n -d extension=build/platform/php-host/velmora_host.so bench/rect_contains.php [calls]
$calls = max(1000, (int)($argv[1] ?? 200000));
$rounds = 7;
$rect = new_rect(0.0, 0.0, 100.0, 100.0);
$x = 50.0;
$y = 50.0;

// Each loop body is one call; an empty loop measures what the loop itself
// costs, and the best of several rounds stands for each.
function best(callable $loop, int $rounds): float {
    $best = INF;
    for ($r = 0; $r < $rounds; $r++) {
        $t = $loop();
        if ($t < $best) $best = $t;
    }
    return $best;
}
$empty = best(function () use ($calls) {
    $t = hrtime(true);
    for ($i = 0; $i < $calls; $i++) {}
    return hrtime(true) - $t;
}, $rounds);
$module = best(function () use ($calls, $rect, $x, $y) {
    $t = hrtime(true);
    for ($i = 0; $i < $calls; $i++) { rect_contains($rect, $x, $y); }
    return hrtime(true) - $t;
}, $rounds);
$builtin = best(function () use ($calls, $x, $y) {
    $t = hrtime(true);
    for ($i = 0; $i < $calls; $i++) { max(1.0, $x, $y); }
    return hrtime(true) - $t;
}, $rounds);

if (!rect_contains($rect, $x, $y)) {
    fwrite(STDERR, "rect_contains gave the wrong answer\n");
    exit(1);
}
$per_module = max(0.0, $module - $empty) / $calls;
$per_builtin = max(1e-9, $builtin - $empty) / $calls;
printf("rect_contains: %.1f ns per call\n", $per_module);
printf("max (3 args):  %.1f ns per call\n", $per_builtin);
printf("ratio rect_contains / max: %.1f\n", $per_module / $per_builtin);
