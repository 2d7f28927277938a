<?php
// The cost of a call whose "$this" argument is a wrapper object holding a
// large plain object: rect_contains with a wrapper (its "_cPtr" the rect, its
// "meta" a stdClass of 1,000 properties), as a ratio to the same call with
// the bare resource, and to the same call with a wrapper holding the rect
// alone, all measured in this run. The plain object is not read by the
// module, so it should cost next to nothing.
//
//   php -n -d extension=build/platform/php-host/velmora_host.so bench/wrapper_argument.php [calls]
//   LD_LIBRARY_PATH=build/platform/core ../shared/php56/php -n -d extension=build/VelmoraPHP.so \
//     bench/wrapper_argument.php [calls]
class W { public $_cPtr; public $meta; }

// Nanoseconds: a monotonic clock where PHP has one, else the wall clock.
function now_ns() { return function_exists('hrtime') ? hrtime(true) : microtime(true) * 1e9; }

$calls = max(1000, (int)(isset($argv[1]) ? $argv[1] : 100000));
$rounds = 15;
$rect = new_rect(0.0, 0.0, 100.0, 100.0);
$x = 50.0;
$y = 50.0;
$bare = new W;
$bare->_cPtr = $rect;
$large = new W;
$large->_cPtr = $rect;
$large->meta = new stdClass;
for ($i = 0; $i < 1000; $i++) $large->meta->{"p$i"} = $i;

// Each loop body is one call; an empty loop measures what the loop itself
// costs, and the best of several rounds stands for each. The loops take turns
// within each round, so that each meets the machine as the others do.
$loops = array(
    'empty' => function () use ($calls) {
        $t = now_ns();
        for ($i = 0; $i < $calls; $i++) {}
        return now_ns() - $t;
    },
    'resource' => function () use ($calls, $rect, $x, $y) {
        $t = now_ns();
        for ($i = 0; $i < $calls; $i++) { rect_contains($rect, $x, $y); }
        return now_ns() - $t;
    },
    'wrapper' => function () use ($calls, $bare, $x, $y) {
        $t = now_ns();
        for ($i = 0; $i < $calls; $i++) { rect_contains($bare, $x, $y); }
        return now_ns() - $t;
    },
    'large' => function () use ($calls, $large, $x, $y) {
        $t = now_ns();
        for ($i = 0; $i < $calls; $i++) { rect_contains($large, $x, $y); }
        return now_ns() - $t;
    },
);
$best = array_fill_keys(array_keys($loops), INF);
for ($r = 0; $r < $rounds; $r++) {
    foreach ($loops as $name => $loop) $best[$name] = min($best[$name], $loop());
}

if (!rect_contains($large, $x, $y) || count(get_object_vars($large->meta)) !== 1000) {
    fwrite(STDERR, "rect_contains gave the wrong answer, or the wrapper changed\n");
    exit(1);
}
$per = array();
foreach (array('resource', 'wrapper', 'large') as $name)
    $per[$name] = max(1e-9, $best[$name] - $best['empty']) / $calls;
printf("bare resource:                      %.1f ns per call\n", $per['resource']);
printf("wrapper holding the rect:           %.1f ns per call\n", $per['wrapper']);
printf("wrapper with a 1,000-property meta: %.1f ns per call\n", $per['large']);
printf("ratio wrapper with meta / bare resource: %.2f\n", $per['large'] / $per['resource']);
printf("ratio wrapper with meta / wrapper:       %.2f\n", $per['large'] / $per['wrapper']);
