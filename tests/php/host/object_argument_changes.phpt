--TEST--
an object passed again and again is read afresh: what the script changed, replaced or let go of in between shows at once
--DESCRIPTION--
A wrapper object goes to the module call after call. Whatever the script does
to it between the calls, or in the middle of one, the next call sees, and
what the script lets go of (a rect, an object the wrapper held, the wrapper
itself, wrappers referring to one another) goes when PHP 5.6 lets it go: the
counts of live resources and the destructors' lines show when.
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { $s = velmora_test_engine_stats(); return $s['resources']; }
class W { public $_cPtr; public $meta; public $d; }
class D {
    public $name;
    function __construct($name) { $this->name = $name; }
    function __destruct() { echo "destructed: $this->name\n"; }
}
function wrap($w, $h) { $o = new W; $o->_cPtr = new_rect(0.0, 0.0, $w, $h); return $o; }
function size($w) { return sprintf("%.0fx%.0f", rect_width($w), rect_height($w)); }

echo "-- a property replaced between calls\n";
$w = wrap(2.0, 2.0);
echo size($w), " ", size($w), ", ", live(), " alive\n";
$w->_cPtr = new_rect(0.0, 0.0, 5.0, 1.0);
echo live(), " alive before the next call\n";
echo size($w), ", ", live(), " alive\n";

echo "-- replaced through a reference\n";
$r = new_rect(0.0, 0.0, 7.0, 3.0);
$ref = &$w->_cPtr;
$ref = $r;
echo live(), " alive before the next call\n";
echo size($w), ", ", live(), " alive\n";
unset($ref);
$r = null;
echo size($w), ", ", live(), " alive\n";

echo "-- let go of between calls\n";
$w->_cPtr = null;
echo live(), " alive\n";
$w->_cPtr = new_rect(0.0, 0.0, 4.0, 4.0);
echo size($w), "\n";

echo "-- changed, passed where it is not read, then let go of\n";
$u = wrap(3.0, 1.0);
echo size($u), " ", size($u), "\n";
$u->meta = 'changed';
$n = live();
var_dump(rect_contains($w->_cPtr, 1.0, 1.0, $u));
$u->_cPtr = null;
echo $n - live(), " released\n";

echo "-- properties added, removed and added again\n";
$s = new stdClass;
$s->_cPtr = new_rect(0.0, 0.0, 3.0, 3.0);
echo size($s), " ", size($s), "\n";
$s->extra = 'text';
echo size($s), "\n";
unset($s->extra);
echo size($s), "\n";
$keep = $s->_cPtr;
unset($s->_cPtr);
$s->note = 1;
$s->_cPtr = new_rect(0.0, 0.0, 6.0, 6.0);
echo size($s), ", ", live(), " alive\n";
unset($keep);
echo live(), " alive\n";
$s->{'0'} = 'zero';
$s->_cPtr = $w->_cPtr;
echo size($s), "\n";

echo "-- an object the wrapper holds goes when the script lets go of it\n";
$w->meta = new D('meta');
echo size($w), " ", size($w), "\n";
$w->meta = null;
echo "unlinked\n";
$w->meta = new D('second meta');
echo size($w), "\n";
$w->meta = new D('third meta');
echo size($w), "\n";

echo "-- the wrapper goes with the script's last reference\n";
$n = live();
$g = wrap(1.0, 8.0);
$g->meta = new D('held by the wrapper');
echo size($g), " ", size($g), ", ", live() - $n, " more alive\n";
unset($g);
echo live() - $n, " more alive\n";

echo "-- wrappers referring to one another go together\n";
$n = live();
$a = wrap(1.0, 1.0);
$b = wrap(2.0, 2.0);
$a->meta = $b;
$b->meta = $a;
$a->d = new D('a cycle');
for ($i = 0; $i < 2; $i++) echo size($a), " ", size($b), "\n";
echo live() - $n, " more alive\n";
unset($a, $b);
gc_collect_cycles();
echo live() - $n, " more alive\n";

echo "-- a temporary wrapper goes when its call ends\n";
function temporary() { $o = wrap(3.0, 2.0); $o->meta = new D('temporary'); return $o; }
echo rect_width(temporary()), "\n";
echo rect_width(temporary()), "\n";

echo "-- changed by an error handler in the middle of a call\n";
set_error_handler(function ($level, $message) use ($w) {
    echo "handler: $message\n";
    $w->_cPtr = new_rect(0.0, 0.0, 9.0, 9.0);
    return true;
});
$n = live();
var_dump(rect_contains($w, 1.0, new stdClass));
echo size($w), ", ", live() - $n, " more alive\n";
restore_error_handler();
echo "done\n";
--EXPECTF--
-- a property replaced between calls
2x2 2x2, 1 alive
1 alive before the next call
5x1, 1 alive
-- replaced through a reference
1 alive before the next call
7x3, 1 alive
7x3, 1 alive
-- let go of between calls
0 alive
4x4
-- changed, passed where it is not read, then let go of
3x1 3x1

Warning: Wrong parameter count for rect_contains() in %s on line %d
NULL
1 released
-- properties added, removed and added again
3x3 3x3
3x3
3x3
6x6, 3 alive
2 alive
4x4
-- an object the wrapper holds goes when the script lets go of it
4x4 4x4
destructed: meta
unlinked
4x4
destructed: second meta
4x4
-- the wrapper goes with the script's last reference
1x8 1x8, 1 more alive
destructed: held by the wrapper
0 more alive
-- wrappers referring to one another go together
1x1 2x2
1x1 2x2
2 more alive
destructed: a cycle
0 more alive
-- a temporary wrapper goes when its call ends
destructed: temporary
3
destructed: temporary
3
-- changed by an error handler in the middle of a call
handler: Object of class stdClass could not be converted to double
bool(true)
9x9, 1 more alive
done
destructed: third meta
