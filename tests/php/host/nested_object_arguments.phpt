--TEST--
arguments holding objects in objects, arrays of objects, cycles and deep chains return and leave the objects as they were
--DESCRIPTION--
Each graph goes to rect_contains as the object of the method, as a float, as
an extra argument of a call with the wrong argument count, and as a float
while an error handler runs in the middle of the call. Each case runs in a
script of its own (a type error ends its script) and makes its call twice:
the first call with a class may go otherwise than the next. A fingerprint of
every object reachable from the graph, taken before and after (and in the
error handler), shows the objects' properties unchanged.
--FILE--
<?php
$prelude = <<<'PHP'
class W { public $_cPtr; public $meta; }
function graph($kind) {
    switch ($kind) {
    case 'wrapper with a plain object':
        $w = new W;
        $w->_cPtr = new_rect(0.0, 0.0, 2.0, 2.0);
        $w->meta = new stdClass;
        $w->meta->note = 'kept';
        return $w;
    case 'array of objects':
        $a = array();
        for ($i = 0; $i < 3; $i++) {
            $o = new stdClass;
            $o->i = $i;
            $a[] = $o;
        }
        $a[] = $a[0];
        return $a;
    case 'object holding an array holding objects':
        $o = new stdClass;
        $o->items = array(new stdClass, array('deeper' => new stdClass), 'text');
        $o->items[0]->v = 1;
        $o->items[1]['deeper']->back = $o;
        return $o;
    case 'cycle of three':
        $a = new stdClass;
        $b = new stdClass;
        $c = new stdClass;
        $a->name = 'a';
        $b->name = 'b';
        $c->name = 'c';
        $a->next = $b;
        $b->next = $c;
        $c->next = $a;
        return $a;
    case 'chain 10000 deep':
        $top = new stdClass;
        $o = $top;
        for ($i = 0; $i < 10000; $i++) {
            $o->depth = $i;
            $o->next = new stdClass;
            $o = $o->next;
        }
        return $top;
    }
}
// Every object and array reachable from the value, walked without recursion.
function fingerprint($value) {
    $seen = array();
    $out = array();
    $todo = array($value);
    while ($todo) {
        $x = array_pop($todo);
        if (is_object($x)) {
            $h = spl_object_hash($x);
            if (isset($seen[$h])) {
                $out[] = 'seen ' . $seen[$h];
                continue;
            }
            $seen[$h] = count($seen);
            $out[] = get_class($x) . ' ' . $seen[$h];
            foreach (get_object_vars($x) as $k => $p) {
                $out[] = $k;
                $todo[] = $p;
            }
        } elseif (is_array($x)) {
            $out[] = 'array ' . count($x);
            foreach ($x as $k => $p) {
                $out[] = $k;
                $todo[] = $p;
            }
        } elseif (is_resource($x)) {
            $out[] = get_resource_type($x);
        } else {
            $out[] = var_export($x, true);
        }
    }
    return count($seen) . ' objects, ' . md5(implode("\n", $out));
}
PHP;

$calls = array(
    'as the object' => 'rect_contains($g, 1.0, 1.0)',
    'as a float' => 'rect_contains($r, $g, 1.0)',
    'as an extra argument' => 'rect_contains($r, 1.0, 1.0, $g)',
    'with an error handler' => 'rect_contains($r, $g, new stdClass)',
);
$graphs = array('wrapper with a plain object', 'array of objects', 'object holding an array holding objects',
    'cycle of three', 'chain 10000 deep');
foreach ($graphs as $kind) {
    echo "== $kind\n";
    foreach ($calls as $way => $call) {
        // The wrapper is the object a method takes; the other graphs are not.
        if ($way === 'with an error handler' && $kind === 'wrapper with a plain object')
            $call = 'rect_contains($g, 1.0, new stdClass)';
        $code = $prelude . '
$g = graph(' . var_export($kind, true) . ');
$r = new_rect(0.0, 0.0, 2.0, 2.0);
$before = fingerprint($g);
if (' . var_export($way === 'with an error handler', true) . ')
    set_error_handler(function ($level, $message) use (&$g, $before) {
        echo "handler: $message; graph ", fingerprint($g) === $before ? "as it was" : "CHANGED", "\n";
        return true;
    });
for ($i = 0; $i < 2; $i++) var_dump(' . $call . ');
echo fingerprint($g) === $before ? "graph as it was: $before" : "graph CHANGED", "\n";';
        $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
        $out = preg_replace('/ in Command line code on line \d+/', '', trim($out));
        echo "-- $way\n", preg_replace('/\n+/', "\n", $out), "\n";
    }
}
--EXPECT--
== wrapper with a plain object
-- as the object
bool(true)
bool(true)
graph as it was: 2 objects, 7be3270dc04c61ea0c1498ac689d85a5
-- as a float
Notice: Object of class W could not be converted to double
bool(true)
Notice: Object of class W could not be converted to double
bool(true)
graph as it was: 2 objects, 7be3270dc04c61ea0c1498ac689d85a5
-- as an extra argument
Warning: Wrong parameter count for rect_contains()
NULL
Warning: Wrong parameter count for rect_contains()
NULL
graph as it was: 2 objects, 7be3270dc04c61ea0c1498ac689d85a5
-- with an error handler
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
graph as it was: 2 objects, 7be3270dc04c61ea0c1498ac689d85a5
== array of objects
-- as the object
Fatal error: Type error in argument 1 of Rect_Contains. Expected SWIGTYPE_p_korvane__PDF__Rect
-- as a float
bool(true)
bool(true)
graph as it was: 3 objects, bd6c2513a6f2bf0ba90693cc6a28f04b
-- as an extra argument
Warning: Wrong parameter count for rect_contains()
NULL
Warning: Wrong parameter count for rect_contains()
NULL
graph as it was: 3 objects, bd6c2513a6f2bf0ba90693cc6a28f04b
-- with an error handler
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
graph as it was: 3 objects, bd6c2513a6f2bf0ba90693cc6a28f04b
== object holding an array holding objects
-- as the object
Fatal error: Type error in argument 1 of Rect_Contains. Expected SWIGTYPE_p_korvane__PDF__Rect
-- as a float
Notice: Object of class stdClass could not be converted to double
bool(true)
Notice: Object of class stdClass could not be converted to double
bool(true)
graph as it was: 3 objects, 7b4f90de62e1585b604e78bf58e37215
-- as an extra argument
Warning: Wrong parameter count for rect_contains()
NULL
Warning: Wrong parameter count for rect_contains()
NULL
graph as it was: 3 objects, 7b4f90de62e1585b604e78bf58e37215
-- with an error handler
handler: Object of class stdClass could not be converted to double; graph as it was
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
handler: Object of class stdClass could not be converted to double; graph as it was
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
graph as it was: 3 objects, 7b4f90de62e1585b604e78bf58e37215
== cycle of three
-- as the object
Fatal error: Type error in argument 1 of Rect_Contains. Expected SWIGTYPE_p_korvane__PDF__Rect
-- as a float
Notice: Object of class stdClass could not be converted to double
bool(true)
Notice: Object of class stdClass could not be converted to double
bool(true)
graph as it was: 3 objects, 81fdf849c531616f955e410269a35d4b
-- as an extra argument
Warning: Wrong parameter count for rect_contains()
NULL
Warning: Wrong parameter count for rect_contains()
NULL
graph as it was: 3 objects, 81fdf849c531616f955e410269a35d4b
-- with an error handler
handler: Object of class stdClass could not be converted to double; graph as it was
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
handler: Object of class stdClass could not be converted to double; graph as it was
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
graph as it was: 3 objects, 81fdf849c531616f955e410269a35d4b
== chain 10000 deep
-- as the object
Fatal error: Type error in argument 1 of Rect_Contains. Expected SWIGTYPE_p_korvane__PDF__Rect
-- as a float
Notice: Object of class stdClass could not be converted to double
bool(true)
Notice: Object of class stdClass could not be converted to double
bool(true)
graph as it was: 10001 objects, ecf781c9914a3728e0d89daf100b463e
-- as an extra argument
Warning: Wrong parameter count for rect_contains()
NULL
Warning: Wrong parameter count for rect_contains()
NULL
graph as it was: 10001 objects, ecf781c9914a3728e0d89daf100b463e
-- with an error handler
handler: Object of class stdClass could not be converted to double; graph as it was
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
handler: Object of class stdClass could not be converted to double; graph as it was
handler: Object of class stdClass could not be converted to double; graph as it was
bool(true)
graph as it was: 10001 objects, ecf781c9914a3728e0d89daf100b463e
