<?php
// The cost of a call that takes and returns a resource: a walk over a
// dictionary of 1,000 keys with obj_get (each call takes the dictionary and a
// key and returns an iterator standing at the key), as a ratio to a walk of
// the same shape through a PHP function written in PHP (it takes the
// dictionary object and a key and returns a new object standing at the key),
// both measured in this run.
//
//   php -n -d extension=build/platform/php-host/velmora_host.so bench/dict_walk.php [walks]
$walks = max(10, (int)($argv[1] ?? 200));
$rounds = 7;
$size = 1000;

$set = new_objset();
$dict = objset_createdict($set);
$keys = [];
for ($i = 0; $i < $size; $i++) {
    $keys[] = "key$i";
    obj_putnumber($dict, "key$i", $i);
}

final class PhpDict {
    public $entries = [];
}
final class PhpDictIterator {
    public $dict;
    public $key;
    function __construct($dict, $key) {
        $this->dict = $dict;
        $this->key = $key;
    }
}
function php_obj_get($dict, $key) {
    if (!isset($dict->entries[$key])) throw new Exception("no entry under the key $key");
    return new PhpDictIterator($dict, $key);
}
$php_dict = new PhpDict();
foreach ($keys as $i => $key) $php_dict->entries[$key] = $i;

// The best of several rounds stands for each; an empty walk measures what
// the loop itself costs.
function best(callable $walk, int $rounds): float {
    $best = INF;
    for ($r = 0; $r < $rounds; $r++) {
        $t = $walk();
        if ($t < $best) $best = $t;
    }
    return $best;
}
$empty = best(function () use ($walks, $keys) {
    $t = hrtime(true);
    for ($w = 0; $w < $walks; $w++) foreach ($keys as $key) { $it = $key; }
    return hrtime(true) - $t;
}, $rounds);
$module = best(function () use ($walks, $keys, $dict) {
    $t = hrtime(true);
    for ($w = 0; $w < $walks; $w++) foreach ($keys as $key) { $it = obj_get($dict, $key); }
    return hrtime(true) - $t;
}, $rounds);
$script = best(function () use ($walks, $keys, $php_dict) {
    $t = hrtime(true);
    for ($w = 0; $w < $walks; $w++) foreach ($keys as $key) { $it = php_obj_get($php_dict, $key); }
    return hrtime(true) - $t;
}, $rounds);

$it = obj_get($dict, "key500");
if (obj_getnumber(dictiterator_value($it)) != 500.0) {
    fwrite(STDERR, "obj_get stood at the wrong entry\n");
    exit(1);
}
$calls = $walks * $size;
$per_module = max(0.0, $module - $empty) / $calls;
$per_script = max(1e-9, $script - $empty) / $calls;
printf("obj_get:      %.1f ns per call\n", $per_module);
printf("php_obj_get:  %.1f ns per call\n", $per_script);
printf("ratio obj_get / php_obj_get: %.1f\n", $per_module / $per_script);
