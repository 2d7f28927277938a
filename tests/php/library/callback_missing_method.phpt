--TEST--
a director calling a hook its object lacks or may not be called: silent, through __call, or a warning; the call returns normally
--FILE--
<?php
// Each hook method a director calls: missing, reached through __call,
// private or protected (callable only from code the visibility admits),
// static, inherited.
class Bare { function ErrorReportProc($m) {} }
class Magic { function __call($name, $args) { echo "  __call($name, ", count($args), " argument(s))\n"; return 5; } }
class Priv {
    private function RenderBeginEventProc() { echo "  ", get_class($this), ": private hook ran\n"; }
    function fromInside() { return callback_staticrenderbegineventproc(new_callback($this)); }
}
class Prot {
    protected function RenderBeginEventProc() { echo "  ", get_class($this), ": protected hook ran\n"; }
}
class PrivMagic {
    private function RenderBeginEventProc() { echo "  never\n"; }
    function __call($name, $args) { echo "  __call($name)\n"; }
}
class Stat { static function RenderBeginEventProc() { echo "  static hook ran\n"; } }
class ChildOfPriv extends Priv {
    function fromChild() { return callback_staticrenderbegineventproc(new_callback($this)); }
}
class ChildOfProt extends Prot {
    function fromChild() { return callback_staticrenderbegineventproc(new_callback($this)); }
}
class Unrelated {
    function call($object) { return callback_staticrenderbegineventproc(new_callback($object)); }
}

function hook($object) {
    return callback_staticrenderbegineventproc(new_callback($object));
}
$cases = array(
    'missing' => function () { return hook(new Bare); },
    'missing, with __call' => function () { return hook(new Magic); },
    'missing, two arguments, with __call' => function () { return callback_staticerrorreportproc("message", new_callback(new Magic)); },
    'private, from outside' => function () { return hook(new Priv); },
    'private, from its class' => function () { $p = new Priv; return $p->fromInside(); },
    'private, inherited, from outside' => function () { return hook(new ChildOfPriv); },
    'private, inherited, from the subclass' => function () { $c = new ChildOfPriv; return $c->fromChild(); },
    'private, inherited, from the declaring class' => function () { $c = new ChildOfPriv; return $c->fromInside(); },
    'private, with __call' => function () { return hook(new PrivMagic); },
    'protected, from outside' => function () { return hook(new Prot); },
    'protected, from a subclass' => function () { $c = new ChildOfProt; return $c->fromChild(); },
    'protected, from an unrelated class' => function () { $u = new Unrelated; return $u->call(new Prot); },
    'static' => function () { return hook(new Stat); },
);
foreach ($cases as $name => $case) {
    echo "-- $name\n";
    var_dump($case());
}
echo "after the calls\n";
--EXPECTF--
-- missing
NULL
-- missing, with __call
  __call(RenderBeginEventProc, 0 argument(s))
NULL
-- missing, two arguments, with __call
  __call(ErrorReportProc, 1 argument(s))
NULL
-- private, from outside

Warning: Invalid callback Priv::RenderBeginEventProc, cannot access private method Priv::RenderBeginEventProc() in %s on line %d
NULL
-- private, from its class
  Priv: private hook ran
NULL
-- private, inherited, from outside

Warning: Invalid callback ChildOfPriv::RenderBeginEventProc, cannot access private method ChildOfPriv::RenderBeginEventProc() in %s on line %d
NULL
-- private, inherited, from the subclass

Warning: Invalid callback ChildOfPriv::RenderBeginEventProc, cannot access private method ChildOfPriv::RenderBeginEventProc() in %s on line %d
NULL
-- private, inherited, from the declaring class
  ChildOfPriv: private hook ran
NULL
-- private, with __call
  __call(RenderBeginEventProc)
NULL
-- protected, from outside

Warning: Invalid callback Prot::RenderBeginEventProc, cannot access protected method Prot::RenderBeginEventProc() in %s on line %d
NULL
-- protected, from a subclass
  ChildOfProt: protected hook ran
NULL
-- protected, from an unrelated class

Warning: Invalid callback Prot::RenderBeginEventProc, cannot access protected method Prot::RenderBeginEventProc() in %s on line %d
NULL
-- static
  static hook ran
NULL
after the calls
