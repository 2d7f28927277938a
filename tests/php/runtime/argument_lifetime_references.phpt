--TEST--
an object argument held in a reference variable stays alive for the call when script code assigns to the variable while a later argument converts
--FILE--
<?php
// `$alias = &$o->_cPtr` makes the property a reference variable: assigning
// to $alias changes the property's value in place.
$drop = null;
$mode = null;
function drop($who) {
    global $drop, $mode;
    if ($mode !== $who || !$drop) return;
    $f = $drop;
    $drop = null;
    $f();
}
class Evil { function __toString() { drop('__toString'); return "a long enough payload string"; } }
class Dropper { function __destruct() { drop('destructor'); } }
set_error_handler(function () { drop('error handler'); return true; });
function trigger($kind, $text) {
    global $mode;
    $mode = $kind;
    if ($kind === '__toString') return new Evil;
    if ($kind === 'error handler') return $text ? array(1) : new stdClass;
    return array(new Dropper);
}
function wrap($resource) {
    $o = new stdClass;
    $o->_cPtr = $resource;
    return $o;
}
$all = array('__toString', 'error handler', 'destructor');

echo "-- the object of a method\n";
foreach ($all as $kind) {
    $o = wrap(new_vectorstring());
    $alias = &$o->_cPtr;
    $drop = function () use (&$alias) { $alias = null; };
    var_dump(vectorstring_push($o, trigger($kind, true)));
    printf("vectorstring_push with a %s: %s, the property now %s\n", $kind, $drop ? "never dropped" : "dropped",
           var_export($o->_cPtr, true));
    unset($alias);
}
foreach (array('error handler', 'destructor') as $kind) {
    $o = wrap(new_rect(0.0, 0.0, 1.0, 1.0));
    $alias = &$o->_cPtr;
    $drop = function () use (&$alias) { $alias = null; };
    var_dump(rect_setx1($o, trigger($kind, false)));
    printf("rect_setx1 with a %s: %s\n", $kind, $drop ? "never dropped" : "dropped");
    unset($alias);
}

echo "-- a director: alive until its hook has run and the call is over\n";
class Hooks {
    function CreateTileProc($channel) { echo "hook: $channel\n"; }
    function __destruct() { echo "hooks gone\n"; }
}
foreach ($all as $kind) {
    echo "with a $kind\n";
    $o = wrap(new_callback(new Hooks));
    $alias = &$o->_cPtr;
    $drop = function () use (&$alias) { $alias = null; echo "dropped\n"; };
    callback_staticcreatetileproc($o, trigger($kind, true), 1, 2, 3, 4, 5, 6, true, true, 7, false, 1, 2, 3, 4, 5, 6);
    echo "after the call\n";
    unset($alias);
}

echo "done\n";
--EXPECT--
-- the object of a method
NULL
vectorstring_push with a __toString: dropped, the property now NULL
NULL
vectorstring_push with a error handler: dropped, the property now NULL
NULL
vectorstring_push with a destructor: dropped, the property now NULL
NULL
rect_setx1 with a error handler: dropped
NULL
rect_setx1 with a destructor: dropped
-- a director: alive until its hook has run and the call is over
with a __toString
dropped
hook: a long enough payload string
hooks gone
after the call
with a error handler
dropped
hook: Array
hooks gone
after the call
with a destructor
dropped
hook: Array
hooks gone
after the call
done
