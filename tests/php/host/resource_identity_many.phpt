--TEST--
among thousands of live resources, each engine resource comes back as its own PHP resource, also after many were released
--HOST_ONLY--
the host's index of the PHP resources standing for engine resources (velmora_test_roundtrip)
--INI--
velmora_host.test=1
--FILE--
<?php
// Every resource the engine hands back is found as the PHP resource made
// for it, by its id, as resources come and go in any order.
function check($resources, $what) {
    $wrong = 0;
    foreach ($resources as $i => $r) {
        if (velmora_test_roundtrip($r) !== $r || rect_getx1($r) != $i) $wrong++;
    }
    printf("%-30s %d resources, %d wrong\n", $what, count($resources), $wrong);
}
$rects = array();
for ($i = 0; $i < 5000; $i++) $rects[$i] = new_rect((float)$i, 0.0, 1.0, 1.0);
check($rects, 'made');
mt_srand(17);
foreach (array_rand($rects, 2500) as $i) unset($rects[$i]);
check($rects, 'half released at random');
for ($i = 5000; $i < 8000; $i++) $rects[$i] = new_rect((float)$i, 0.0, 1.0, 1.0);
check($rects, 'more made');
foreach (array_keys($rects) as $n => $i) if ($n % 3) unset($rects[$i]);
check($rects, 'two in three released');
$before = velmora_test_engine_stats();
$rects = array();
$after = velmora_test_engine_stats();
printf("all released: %d engine resources fewer\n", $before['resources'] - $after['resources']);
--EXPECT--
made                           5000 resources, 0 wrong
half released at random        2500 resources, 0 wrong
more made                      5500 resources, 0 wrong
two in three released          1834 resources, 0 wrong
all released: 1834 engine resources fewer
